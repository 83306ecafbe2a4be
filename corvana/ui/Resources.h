#pragma once

// Registers the compiled-in pictures (":/Corvana/Resources/..."). A static library's resources
// are not registered on their own, since nothing refers to them; every user of the pictures
// calls this first. Calling it again does nothing.
void initCorvanaResources();
