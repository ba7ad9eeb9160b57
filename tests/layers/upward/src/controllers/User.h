#pragma once
// Angle brackets count too.
#include <init/Launcher.h>
#include <string>
