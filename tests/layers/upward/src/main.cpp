#include "init/Index.h"
