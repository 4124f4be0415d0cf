// Stands for automation_base.idl in the header widl generates: the platform
// headers already declare IUnknown, IDispatch and their types.
#pragma once

#include <oaidl.h>
