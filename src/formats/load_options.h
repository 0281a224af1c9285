#pragma once

// Reader choices that come from the user's settings.
struct LoadOptions {
    bool ignoreName = false; // take the sample name from the file name
};
