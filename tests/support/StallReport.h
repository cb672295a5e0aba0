// A window test that stalls says what it waits on before ctest kills it.
#pragma once

namespace testing_support
{

// From now on, each time `seconds` pass with the program still running, the
// running test's name and the programs this one started that still run are
// written to standard error: a stalled outside program (the office suite, a
// screen grab) or the test itself.
void ReportStalls(unsigned seconds);

} // namespace testing_support
