#pragma once

#include "support/qt_printers.h"
