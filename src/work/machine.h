#ifndef PELLUX_WORK_MACHINE_H
#define PELLUX_WORK_MACHINE_H

// What the machine offers a computation.

// The cores (hardware threads); 1 when the machine does not say.
int machine_cores();

// The bytes of memory; 0 when the machine does not say.
double machine_memory();

#endif
