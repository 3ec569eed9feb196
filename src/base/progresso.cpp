#include "base/progresso.h"
