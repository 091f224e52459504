#pragma once
// The framework: nodes and widgets, behaviours, tasks, tweens, scenes, input and the frame step.
// (Being written; the full interface lands with the foundation.)
namespace engine {}
