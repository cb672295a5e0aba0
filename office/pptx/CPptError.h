#pragma once

#include "office/package/CPackageError.h"

// The one error a failing call of the presentation engine raises: a closed
// presentation, a missing slide or shape, a file that cannot be read or
// written. It is the package's error, since most of those failures come from
// the package below. Callers catch it where a failing call must not end the
// command.
using CPptError = CPackageError;
