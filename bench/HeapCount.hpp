#pragma once

// Heap allocations made by this program so far; every benchmark reports its own share.
long HeapAllocations();
