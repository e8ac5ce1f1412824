/*
 * Defines the host constant with the Windows value for this build.
 */
#include "console/host.h"

const Host this_host = Host::windows;
