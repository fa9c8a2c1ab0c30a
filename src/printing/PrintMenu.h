#pragma once
// The three printing commands of the File menu, which the application's FilePageSetup,
// FileSetPrintArea and FilePrint run, and the calls of the planner state that the printing
// windows answer.
namespace PrintMenu {

void FilePageSetup();
void FileSetPrintArea();
void FilePrint();

// Connects the page setup's and the print-area tools' calls (Services) to the printing windows.
void InstallServices();

}  // namespace PrintMenu
