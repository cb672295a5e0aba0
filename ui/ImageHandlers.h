#pragma once

// Registers the picture formats wxImage reads (once per program).
void EnsureImageHandlers();
