/* A trivial Windows program for the wine-env self-test: writes its argument line to the
   file named first and exits with the number given second; "hang" instead waits forever. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "hang") == 0) {
    for (;;) Sleep(1000);
  }
  if (argc < 3) return 2;
  FILE* out = fopen(argv[1], "w");
  if (out == NULL) return 3;
  fprintf(out, "system directory ok: %s\n", GetSystemDirectoryA(NULL, 0) > 0 ? "yes" : "no");
  fclose(out);
  printf("probe ran\n");
  return atoi(argv[2]);
}
