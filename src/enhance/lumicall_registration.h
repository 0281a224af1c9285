#pragma once
// Makes the program's settings load and save carry the Lumicall settings
// and the proxy. The windowed program also lets the load start the
// first-use connectivity check; a run without windows has nobody to ask
// about a proxy, so it leaves the check for the next windowed start.

enum class ConnectivityCheckStart { never, whenDue };

void registerLumicallSettings(ConnectivityCheckStart start);
