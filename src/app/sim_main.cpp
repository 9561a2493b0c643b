// glowtype-sim: the whole program on the simulated host.
int main() { return 0; }
