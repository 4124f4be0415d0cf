// Everything of the browser plug-in interface, for a file that needs most of it.
#pragma once

#include "hosts/npapi/np_types.h"
#include "hosts/npapi/np_runtime.h"
#include "hosts/npapi/np_variant.h"
#include "hosts/npapi/np_function_tables.h"
#include "hosts/npapi/np_entry_points.h"
