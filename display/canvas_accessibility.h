#pragma once

// Lets screen readers read the painted canvases: the amount as text, the bar as a progress
// indicator. Installed by each canvas, once per process; Qt asks for an element's interface only
// when a screen reader or a test looks at it.
void install_canvas_accessibility();
