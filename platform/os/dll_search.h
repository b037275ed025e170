#pragma once
// Where the process looks for a DLL that is loaded by name after start-up: the programs run
// as administrator from a folder where others may add files, so a DLL found there by name
// would run with their rights.
namespace os {

// The first step of a program. Windows: from here on a DLL loaded by name, by this program
// or by a system DLL on its behalf (the open-file dialog, the shell), comes only from the
// system directory. Windows 7 without the update that brought SetDefaultDllDirectories
// (KB2533623) has no such limit; there the current directory is at least taken out of the
// search, and the program's own folder stays in it. The DLLs the program imports are bound
// before this runs: they are the system's known DLLs, which never come from elsewhere.
// Native build: nothing to limit.
void LimitDllSearchToSystemDirectory();

}  // namespace os
