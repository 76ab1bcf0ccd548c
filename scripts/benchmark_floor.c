/* The benchmark's floor: the cost of starting a process linked as jackreport is. */
int main(void) { return 0; }
