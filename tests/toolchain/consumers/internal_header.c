// Must not compile in a consumer: the framework's internal headers stay out
// of its include path.
#include "parallel_state.hpp"
