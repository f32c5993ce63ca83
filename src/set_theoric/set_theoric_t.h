#ifndef SET_THEORIC_T_H
#define SET_THEORIC_T_H
#include "tools_t.h"
#endif
