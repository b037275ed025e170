/*
 * Joins the quoted path and the parameters; the parameter text " " therefore leaves two spaces
 * after the closing quotation mark.
 */
#include "launcher/launch_command_line.h"

std::string LaunchCommandLine(const std::string& programPath, const std::string& parameters) {
  std::string commandLine = "\"" + programPath + "\"";
  if (!parameters.empty()) commandLine += " " + parameters;
  return commandLine;
}
