// The view may use the model and the sprite table, not the start-up.
#include "model/UserModel.h"
#include "init/resources/R.h"
#include "touchlist/List.h"
#include "init/Index.h"
