// Resource numbers of the registry scripts (resource type "REGISTRY"); the
// resource script includes this too, so the numbers live only here.
#pragma once

#define VEXO_APPID_SCRIPT 101
#define VEXO_CONTROL_SCRIPT 103
