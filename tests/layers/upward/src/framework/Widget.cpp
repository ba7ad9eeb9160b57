// Framework reaching into the model.
#include "model/UserModel.h"
#include "framework/Other.h"
#include "init/resources/R.h"
