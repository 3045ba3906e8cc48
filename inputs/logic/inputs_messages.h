#pragma once

// Every message of collecting the inputs to the user (UTF-8).

#include <string>

// The program's command line could not be split into its arguments.
std::string CommandLineUnreadableMessage();
