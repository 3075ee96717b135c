#!/usr/bin/env python3
"""Writes the behaviour configs the later levels use (levels 31 on). Run once; the files are content."""
import json, os, sys

CONFIGS = {
    # Rings: narrower good zones and quicker turns than the first thirty levels use.
    "RingNarrowFast": {"type": "ReceivingAttackerRotatingConfig", "GoodZonesColor": "#4BE37A", "SectorAngle": 55, "SectorsAmount": 2, "RotateSpeed": 150, "Clockwize": True},
    "RingSlimPair": {"type": "ReceivingAttackerRotatingConfig", "GoodZonesColor": "#9BF26B", "SectorAngle": 42, "SectorsAmount": 2, "RotateSpeed": 120, "Clockwize": False},
    "RingSingleSlim": {"type": "ReceivingAttackerRotatingConfig", "GoodZonesColor": "#4BE37A", "SectorAngle": 55, "SectorsAmount": 1, "RotateSpeed": 135, "Clockwize": True},
    "RingNeedle": {"type": "ReceivingAttackerRotatingConfig", "GoodZonesColor": "#E8FF6A", "SectorAngle": 36, "SectorsAmount": 1, "RotateSpeed": 110, "Clockwize": False},
    "RingTripleSlim": {"type": "ReceivingAttackerRotatingConfig", "GoodZonesColor": "#7CE35A", "SectorAngle": 32, "SectorsAmount": 3, "RotateSpeed": 130, "Clockwize": True},
    "RingBlinkFast": {"type": "ReceivingAttackerDisappearRotatingConfig", "GoodZonesColor": "#5AD1FF", "SectorAngle": 60, "SectorsAmount": 2, "RotateSpeed": 140, "Clockwize": False, "MinShowTime": 0.7, "MaxShowTime": 1.1, "MinHideTime": 0.5, "MaxHideTime": 0.9},
    "RingBlinkSingle": {"type": "ReceivingAttackerDisappearRotatingConfig", "GoodZonesColor": "#5AD1FF", "SectorAngle": 75, "SectorsAmount": 1, "RotateSpeed": 120, "Clockwize": True, "MinShowTime": 0.8, "MaxShowTime": 1.3, "MinHideTime": 0.5, "MaxHideTime": 0.8},
    "RingSwapFast": {"type": "ReceivingAttackerSwapRotatingConfig", "GoodZonesColor": "#FF6FD8", "SectorAngle": 50, "SectorsAmount": 2, "RotateSpeed": 140, "Clockwize": False, "MinNormalTime": 0.9, "MaxNormalTime": 1.4, "MinSwapTime": 0.4, "MaxSwapTime": 0.7},
    "RingPulseFast": {"type": "ReceivingAttackerResizeRotatingConfig", "GoodZonesColor": "#FFE14A", "SectorAngle": 60, "SectorsAmount": 2, "RotateSpeed": 140, "Clockwize": True, "LittleSectorAngle": 16, "ResizeDownTime": 0.4, "LittleSizeTime": 1.1, "ResizeUpTime": 0.4},
    "RingPulseSingle": {"type": "ReceivingAttackerResizeRotatingConfig", "GoodZonesColor": "#FFE14A", "SectorAngle": 80, "SectorsAmount": 1, "RotateSpeed": 110, "Clockwize": False, "LittleSectorAngle": 24, "ResizeDownTime": 0.5, "LittleSizeTime": 0.9, "ResizeUpTime": 0.5},
    "RingUnevenWild": {"type": "ReceivingAttackerUnevenRotatingConfig", "GoodZonesColor": "#B6F04A", "SectorAngle": 52, "SectorsAmount": 2, "BaseRotateSpeed": 80, "MaxRotateSpeed": 320, "Clockwize": False, "BaseRotateTime": 0.7, "AccelerationTime": 0.35, "MaxSpeedTime": 0.6, "DecelerationTime": 0.3},
    "RingUnevenSingle": {"type": "ReceivingAttackerUnevenRotatingConfig", "GoodZonesColor": "#B6F04A", "SectorAngle": 62, "SectorsAmount": 1, "BaseRotateSpeed": 70, "MaxRotateSpeed": 280, "Clockwize": True, "BaseRotateTime": 0.9, "AccelerationTime": 0.4, "MaxSpeedTime": 0.5, "DecelerationTime": 0.3},
    "RingFlipFast": {"type": "ReceivingAttackerFlipRotatingConfig", "GoodZonesColor": "#FFB74A", "SectorAngle": 52, "SectorsAmount": 2, "RotateSpeed": 160, "Clockwize": False, "MinFlipTime": 0.4, "MaxFlipTime": 1.0},
    "RingFlipSingle": {"type": "ReceivingAttackerFlipRotatingConfig", "GoodZonesColor": "#FFB74A", "SectorAngle": 62, "SectorsAmount": 1, "RotateSpeed": 140, "Clockwize": True, "MinFlipTime": 0.5, "MaxFlipTime": 1.2},
    # Passers and shooters.
    "PassSpin": {"type": "PassingAttackerRotatingConfig", "BallRotateSpeed": 110, "AngleLimit": 360, "Clockwize": False},
    "ShootSweepWide": {"type": "GoalShooterRotatingConfig", "BallRotateSpeed": 90, "AngleLimit": 70, "Clockwize": False},
    # Defenders.
    "DefenderPatrolSprint": {"type": "DefenderMoveByPathConfig", "Speed": 10},
    "DefenderDodgeWild": {"type": "DefenderPenaltyMovingConfig", "UseLocalDirections": True, "StartSide": "Random", "OneByOneSide": False, "MovingShiftFromCenter": 4.5, "MovingSpeedFromCenter": 18, "MovingSpeedToCenter": 14, "CenterTime": 0.3, "EdgeTime": 0.4},
    # Holds its ground, then sprints at the passer: the pass must go before the run, or after it
    # has started and before it lands.
    "DefenderLurk": {"type": "DefenderMoveToAttackerConfig", "Speed": 7, "WaitTime": 1.6},
    "DefenderLurkShort": {"type": "DefenderMoveToAttackerConfig", "Speed": 6, "WaitTime": 1.0},
    # Keepers.
    "KeeperSlideWide": {"type": "GoalKeeperMovingConfig", "MovingShiftFromCenter": 6, "MovingSpeed": 6.5},
    "KeeperDiveWild": {"type": "GoalKeeperPenaltyMovingConfig", "UseLocalDirections": False, "StartSide": "Random", "OneByOneSide": False, "MovingShiftFromCenter": 5.5, "MovingSpeedFromCenter": 18, "MovingSpeedToCenter": 14, "CenterTime": 0.35, "EdgeTime": 0.35},
}

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../assets/content/configs")
    for name, body in CONFIGS.items():
        with open(os.path.join(out, name + ".json"), "w") as f:
            f.write(json.dumps(body, indent=2) + "\n")

if __name__ == "__main__":
    main()
