#pragma once
// Before a Lumicall command: when no connection to the service could be
// found, the proxy dialog comes up once so the user can give a proxy.

class QWidget;

// True to go on with the command; false when the user cancelled and the
// command must be abandoned. Asks at most once: a cancelled prompt does not
// come back for the next command.
bool runProxyPrompt(QWidget* parent);

// "Proxy Options" on the application's proxy; what is saved there applies at
// once. False when cancelled.
bool editProxySettings(QWidget* parent);
