// Compiled by the test app_cannot_include_the_wings_own_headers with the app's trap in front: the
// include below must stop the compile.
#include "platform/recognition/LineLayout.h"
