// Marks a function or class as part of a module's exported contract; everything else is hidden.
#pragma once

#define QV_EXPORT __attribute__((visibility("default")))
