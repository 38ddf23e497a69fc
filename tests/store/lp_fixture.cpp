#include "store/lp_fixture.h"
