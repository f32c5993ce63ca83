#ifndef PERMUTATION_T_H
#define PERMUTATION_T_H
#include "tools_t.h"
#endif
