// What nearly every test file includes, compiled once for all of them in the
// sanitizer build (tests/CMakeLists.txt): gtest's templates and the standard
// library make up much of each file's compile time there.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
