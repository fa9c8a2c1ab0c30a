/*
 * Runs HugePageStart::Start on argv before handing control to TovrinApplication::Main.
 */
#include "app/TovrinApplication.h"
#include "platform/HugePageStart.h"

int main(int argc, char** argv) {
  HugePageStart::Start(argv);
  return TovrinApplication::Main(argc, argv);
}
