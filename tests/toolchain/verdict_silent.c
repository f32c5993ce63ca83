/* A test program that never reaches the runner and so prints nothing. */
int main(void) {
    return 0;
}
