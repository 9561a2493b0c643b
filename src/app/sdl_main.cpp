// glowtype: the whole program in an SDL window.
int main() { return 0; }
