#pragma once

// Keeps freed memory in the process for the next allocation. Saving a
// package compresses each of its parts with a fresh zlib stream whose
// state (about a quarter of a megabyte) is allocated and freed again for
// every part; by default the C library hands such a block back to the
// system at each free (an unmap or a heap trim, which flushes every
// core's address cache) and faults it in again for the next part. With a
// few thousand parts that took most of an open and save, and varied
// tenfold with the heap's layout. Call once, before the work starts.
void KeepFreedMemoryForReuse();
