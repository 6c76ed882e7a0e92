// Host code of the program lives in this library; see host_functions.h for its guest entries.
