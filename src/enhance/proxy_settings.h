#pragma once
// The proxy the enhancement jobs go through.

#include "lumicall_job_fill.h"

// A snapshot of the proxy settings with the account code from configuration.
LumicallConnection lumicallConnection();
