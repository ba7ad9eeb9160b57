// Start-up may use every layer.
#include "view/Screen.h"
#include "controllers/User.h"
#include "framework/Widget.h"
