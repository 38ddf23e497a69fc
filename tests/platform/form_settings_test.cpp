#include "platform/widgets/form_settings.h"

#include <gtest/gtest.h>
