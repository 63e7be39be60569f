#pragma once
// The small fixed numbers by which the viewer addresses its platform objects.

enum WindowId : int { mainWindow = 0, inspectorWindow = 1 };
enum GadgetId : int { sheetView = 1, glyphView = 2 };
enum ImageId : int { sheetImage = 0, glyphImage = 1, clipImage = 2 };
enum StatusBarId : int { inspectorStatus = 0 };

constexpr int imageCount = 3;
