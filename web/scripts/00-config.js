const CFG = {};
