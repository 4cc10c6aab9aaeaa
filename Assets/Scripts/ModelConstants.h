#pragma once
// The model's tuning constants, kept apart from ModelManager so that the pure helpers and the solver
// can use them without the model's scene dependencies; ModelManager exposes the same values.
struct ModelConstants {
    // The scale, times unit scale, to which a cake grows when it settles into a dock tray.
    static constexpr float GAME_SCALE = 1.4f;
    // Seconds of flight per unit of distance between two positions: 500 units take one second.
    static constexpr float DISTANCE_TO_FLY_TIME_COEFF = 0.002f;
};
