#include "ubrikolo.h"

int main() {
  Application.Initialize();
  Application.Title = "Brikolo";
  Application.CreateForm(GBoard);
  return Application.Run();
}
