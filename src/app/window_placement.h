#pragma once
// Where a new main window appears: below the windows already open, so that
// windows stack down the screen, or above them when there is no room left.

#include <QRect>
#include <vector>

struct PlacementInput {
    // The current main window's frame rectangle; empty when there is none
    // or it is minimised (the new window then takes the remembered place).
    QRect current;
    // Every other main window that is not minimised.
    std::vector<QRect> others;
    QRect workArea;
    QRect remembered; // "winposX", "winposY", "winsizeX", "winsizeY"
};

QRect placeNewWindow(const PlacementInput& in);
