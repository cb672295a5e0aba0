#include "app/HeapPolicy.h"

#include <malloc.h>

void KeepFreedMemoryForReuse()
{
    // Blocks below 8 MB come from the heap, and up to 64 MB of free heap
    // stays mapped: a program that holds a class's results and a deck.
    mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}
