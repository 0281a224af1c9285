#pragma once

// Keeps freed heap memory in the process for reuse instead of handing it back
// to the kernel after every file. Opening a trace allocates a few large
// buffers (the file image, the channels); in a batch of hundreds of files,
// faulting those pages in again for each file costs more than reading it.
// At most a few tens of megabytes stay reserved.
void keepFreedMemoryForReuse();
