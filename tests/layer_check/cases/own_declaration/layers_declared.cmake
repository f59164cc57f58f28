# A build that declares two layers only: top uses base.
set(ORVA_LAYER_ORDER "base;top")
set(ORVA_LAYER_USES_base "")
set(ORVA_LAYER_USES_top "base")
