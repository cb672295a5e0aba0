#pragma once

#include <optional>
#include <string>

// Keeps freed memory in the process for the next allocation. Saving a
// package compresses each of its parts with a fresh zlib stream whose
// state (about a quarter of a megabyte) is allocated and freed again for
// every part; by default the C library hands such a block back to the
// system at each free (an unmap or a heap trim, which flushes every
// core's address cache) and faults it in again for the next part. With a
// few thousand parts that took most of an open and save, and varied
// tenfold with the heap's layout. Call once, before the work starts.
void KeepFreedMemoryForReuse();

// Reports and decks build tens of megabytes of cells and text, and on a
// virtual machine each fresh 4 KiB page costs a trap to the host (about
// 10 us; 100 MB of cells took over a quarter of a second in faults alone).
// The C library backs its heap with huge pages only when told so by its
// tunables, which it reads once as a program starts. So the program starts
// itself again, once, with that tunable added to what the user set. It
// does nothing where the system gives no huge pages, where the user's
// tunables already speak of it, or when the restart fails. Call first in
// main, with main's argv.
void UseHugePagesForHeap(char** argv);

// The tunables to start again with, given the current GLIBC_TUNABLES (null
// when unset) and the system's transparent huge page setting (the text of
// /sys/kernel/mm/transparent_hugepage/enabled); none when no restart is due.
std::optional<std::string> HugePageTunables(const char* current, const std::string& systemSetting);
